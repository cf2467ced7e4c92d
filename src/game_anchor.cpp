// Keeps the game library non-empty while subsystems are added.
namespace runehold {
int GameLibraryAnchor() {
    return 0;
}
}  // namespace runehold
