// Keeps the headless backend library non-empty.
namespace runehold::backends {
int HeadlessAnchor() {
    return 0;
}
}  // namespace runehold::backends
