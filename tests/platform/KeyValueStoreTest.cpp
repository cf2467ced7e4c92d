// What every backing store must do, run on the in-memory and the file store alike.
#include <gtest/gtest.h>

#include <memory>

#include "persistence/TestFolder.h"
#include "platform/FileKeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"

namespace platform {
namespace {

struct MemoryMaker {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};
struct FileMaker {
    // The fixture is made anew for each test, so the file is absent at first. The folder belongs
    // to the maker and outlives the store, which is a local of the test body.
    runehold::testing::TestFolder folder;
    std::unique_ptr<KeyValueStore> Make() {
        return std::make_unique<FileKeyValueStore>(folder.File("s.store"));
    }
};

template <class Maker>
class StoreContract : public ::testing::Test {
  protected:
    Maker maker;
};
using Makers = ::testing::Types<MemoryMaker, FileMaker>;
// Runs each TYPED_TEST of StoreContract once per maker.
TYPED_TEST_SUITE(StoreContract, Makers);

TYPED_TEST(StoreContract, Operations) {
    // maker sits in a base class that depends on the template parameter, so it needs this->.
    auto s = this->maker.Make();
    EXPECT_EQ(s->GetString("a"), "");
    EXPECT_FALSE(s->HasKey("a"));
    s->SetString("a", "1");
    s->SetString("b", "");
    EXPECT_EQ(s->GetString("a"), "1");
    EXPECT_TRUE(s->HasKey("b"));  // an empty value is still an entry
    s->SetString("a", "2");
    EXPECT_EQ(s->GetString("a"), "2");
    s->DeleteKey("a");
    s->DeleteKey("never there");
    EXPECT_FALSE(s->HasKey("a"));
    // Only b is left: deleting an absent name neither fails nor adds an entry.
    EXPECT_EQ(s->entries().size(), 1u);
    s->SetString("c", "3");
    s->DeleteAll();
    EXPECT_TRUE(s->entries().empty());
    EXPECT_TRUE(s->Save()) << s->lastError();
}

TEST(FileStoreContract, DeleteAllReachesTheDevice) {
    runehold::testing::TestFolder folder;
    {
        FileKeyValueStore s(folder.File("s.store"));
        s.SetString("a", "1");
        ASSERT_TRUE(s.Save());
        s.DeleteAll();
        ASSERT_TRUE(s.Save());
    }
    FileKeyValueStore s(folder.File("s.store"));
    EXPECT_TRUE(s.entries().empty());
    // Generation 0 shows that the emptiness was read from the newest file; -1 would mean that
    // nothing was loaded.
    EXPECT_EQ(s.loadReport().generation, 0);
}

}  // namespace
}  // namespace platform
