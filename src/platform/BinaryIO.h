/*
 * Turns integers and texts into a flat byte string and back. The writer appends to a string it
 * owns; the reader moves a position through a view it does not own, so the input must outlive the
 * reader and the views it hands out. Reads must follow the order of the writes, since no types or
 * names are stored. Each read returns false when too few bytes are left.
 */
#pragma once
// Little-endian byte layouts for the player's data files, with bounds-checked reading: a reader never
// looks past its input and every length it reads is checked against what is left.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class ByteWriter {
  public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void U64(uint64_t v) { Unsigned(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Raw(std::string_view bytes) { out_.append(bytes); }
    // A text as a 32-bit length followed by its bytes.
    void Text(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        Raw(text);
    }
    // Gives the live buffer, so bytes already written can still be changed in place.
    std::string& bytes() { return out_; }
    std::string Take() { return std::move(out_); }

  private:
    void Unsigned(uint64_t v, int n) {
        // Lowest byte first on any machine: 0x1234 with n = 2 gives 34 12.
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    std::string out_;
};

class ByteReader {
  public:
    explicit ByteReader(std::string_view in) : in_(in) {}

    bool U8(uint8_t& v) {
        uint64_t x;
        if (!Unsigned(x, 1)) return false;
        v = static_cast<uint8_t>(x);
        return true;
    }
    bool U16(uint16_t& v) {
        uint64_t x;
        if (!Unsigned(x, 2)) return false;
        v = static_cast<uint16_t>(x);
        return true;
    }
    bool U32(uint32_t& v) {
        uint64_t x;
        if (!Unsigned(x, 4)) return false;
        v = static_cast<uint32_t>(x);
        return true;
    }
    bool U64(uint64_t& v) { return Unsigned(v, 8); }
    bool I32(int32_t& v) {
        uint32_t x;
        if (!U32(x)) return false;
        v = static_cast<int32_t>(x);
        return true;
    }
    bool Raw(size_t n, std::string_view& out) {
        // Compares with what is left instead of adding n to the position, so a huge length cannot
        // overflow the sum.
        if (n > left()) return false;
        out = in_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool Text(std::string& out) {
        uint32_t n;
        std::string_view view;
        // If the length is read but its bytes are not all there, the position stays after the
        // length.
        if (!U32(n) || !Raw(n, view)) return false;
        out.assign(view);
        return true;
    }
    size_t left() const { return in_.size() - pos_; }
    size_t position() const { return pos_; }
    bool atEnd() const { return pos_ == in_.size(); }

  private:
    bool Unsigned(uint64_t& v, int n) {
        if (left() < static_cast<size_t>(n)) return false;
        // Each byte passes through uint8_t below, since a signed char above 0x7f would otherwise
        // spread ones into the higher bytes.
        v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += static_cast<size_t>(n);
        return true;
    }
    std::string_view in_;
    size_t pos_ = 0;
};

}  // namespace platform
