#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runehold {

// Running totals of what the player did: parallel lists, one entry per (code, part) pair, in order of
// first occurrence.
struct Statistics {
    std::string statisticsId;  // empty for the total-play record
    std::vector<std::string> dataIds;
    std::vector<std::string> dataParts;
    std::vector<int32_t> dataValues;

    // The entry of exactly this code and part (an empty part matches only an empty part), or -1.
    int GetIndex(std::string_view stat, std::string_view part) const;
    // Adds to the entry, appending it first when new. Totals stop at the ends of the 32-bit range
    // instead of wrapping round.
    void AddValue(std::string_view stat, std::string_view part, int32_t value);
    // Appends, or replaces the value when forced or when the stored one is smaller.
    void SetValue(std::string_view stat, std::string_view part, int32_t value, bool forceUpdate);
    // With a part, that entry's value (0 when absent); with an empty part, the sum over every part of the
    // code (kept within the 32-bit range).
    int32_t GetValue(std::string_view stat, std::string_view part) const;

    size_t size() const { return dataIds.size(); }
    bool operator==(const Statistics&) const = default;
};

}  // namespace runehold
