#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "persistence/CryptedPlayerPrefs.h"
#include "platform/MemoryKeyValueStore.h"

namespace runehold::testing {

// The preference store on an in-memory backing store, with the built-in secrets.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
        store = std::make_shared<platform::MemoryKeyValueStore>();
        CryptedPlayerPrefs::SetStore(store);
    }
    void TearDown() override { CryptedPlayerPrefs::SetStore(nullptr); }

    // The stored value of a key, as the backing store keeps it.
    std::string Raw(std::string_view key) const {
        return store->GetString(CryptedPlayerPrefs::StoredName(key));
    }
    void SetRaw(std::string_view key, std::string_view value) {
        store->SetString(CryptedPlayerPrefs::StoredName(key), value);
    }

    std::shared_ptr<platform::MemoryKeyValueStore> store;
};

}  // namespace runehold::testing
