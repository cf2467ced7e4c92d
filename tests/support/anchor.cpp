// Keeps the test-support library non-empty.
namespace runehold::testing {
int SupportAnchor() {
    return 0;
}
}  // namespace runehold::testing
