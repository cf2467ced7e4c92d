#pragma once
#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace runehold::bench {

// A private folder for a benchmark's files, removed afterwards; under $RUNEHOLD_BENCH_DIR when set (so
// the durable writes land on the file system that is to be measured), else the temporary folder.
class BenchFolder {
  public:
    explicit BenchFolder(const char* prefix) {
        const char* base = std::getenv("RUNEHOLD_BENCH_DIR");
        std::string pattern =
            (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
            (std::string(prefix) + "-XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace runehold::bench
