/*
 * Keeps counters in three parallel vectors, searched linearly by code and part. Adding and setting
 * first look for the pair, and when it is absent append to all three vectors together, so one
 * index stays valid in each. Additions and sums are formed in 64 bits and clamped on the way back
 * to 32.
 */
#include "persistence/Statistics.h"

#include <limits>

namespace runehold {

namespace {
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A first value for a statistic and part not held yet.
void Append(Statistics& s, std::string_view stat, std::string_view part, int32_t value) {
    s.dataIds.emplace_back(stat);
    s.dataParts.emplace_back(part);
    s.dataValues.push_back(value);
}
}  // namespace

int Statistics::GetIndex(std::string_view stat, std::string_view part) const {
    for (size_t i = 0; i < dataIds.size(); ++i)
        if (dataIds[i] == stat && dataParts[i] == part) return static_cast<int>(i);
    return -1;
}

void Statistics::AddValue(std::string_view stat, std::string_view part, int32_t value) {
    int i = GetIndex(stat, part);
    if (i < 0) {
        Append(*this, stat, part, value);
        return;
    }
    // Widening one operand first keeps the addition from overflowing: 2147483647 plus 1 becomes
    // 2147483648 in 64 bits and is stored as 2147483647.
    dataValues[i] = Saturate(static_cast<int64_t>(dataValues[i]) + value);
}

void Statistics::SetValue(std::string_view stat, std::string_view part, int32_t value, bool forceUpdate) {
    int i = GetIndex(stat, part);
    if (i < 0) {
        Append(*this, stat, part, value);
        return;
    }
    if (forceUpdate || dataValues[i] < value) dataValues[i] = value;
}

int32_t Statistics::GetValue(std::string_view stat, std::string_view part) const {
    if (!part.empty()) {
        int i = GetIndex(stat, part);
        return i < 0 ? 0 : dataValues[i];
    }
    int64_t sum = 0;
    // Clamping waits until the end, so negative entries can still bring a large running sum back
    // into range.
    for (size_t i = 0; i < dataIds.size(); ++i)
        if (dataIds[i] == stat) sum += dataValues[i];
    return Saturate(sum);
}

}  // namespace runehold
