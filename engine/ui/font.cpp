// Wraps stb_truetype: font metrics and packed glyph atlases. Kerning and hinting are
// not applied.

#include "engine/ui/font.h"

#include "engine/data/disk_cache.h"
#include "engine/render/texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace brakmoor {
namespace {

// The baked set has one order: 32 to 126, then 160 to 255, then these extras. GlyphIndex computes
// positions in it and AtlasFor lists the codepoints in it, so the advances, packed records and
// glyphs all share one index. A change to the set has to be made in both places.
constexpr std::array<char32_t, 9> kExtras = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC};
constexpr int kAsciiCount = 126 - 32 + 1;
constexpr int kLatinCount = 255 - 160 + 1;
// 95 + 96 + 9 = 200 glyphs.
constexpr int kGlyphCount = kAsciiCount + kLatinCount + static_cast<int>(kExtras.size());
constexpr size_t kMaxFontFileBytes = 32u << 20;

// Index of a character in the baked set, or -1.
int GlyphIndex(char32_t codepoint) {
    // 'A' (65) gives 33, character 160 gives 95, and the last extra, 0x20AC, gives 95 + 96 + 8 =
    // 199. Characters 127 to 159 match no branch and end at -1.
    if (codepoint >= 32 && codepoint <= 126) return static_cast<int>(codepoint - 32);
    if (codepoint >= 160 && codepoint <= 255) return kAsciiCount + static_cast<int>(codepoint - 160);
    for (size_t i = 0; i < kExtras.size(); ++i) {
        if (kExtras[i] == codepoint) return kAsciiCount + kLatinCount + static_cast<int>(i);
    }
    return -1;
}


// The font file and a probe glyph rasterized by this build's stb_truetype, so a cached
// atlas is used only with the font and the rasterizer that made it.
uint64_t CacheKey(const stbtt_fontinfo& info, const std::vector<unsigned char>& data) {
    int width = 0, height = 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, 23.0f);
    unsigned char* probe = stbtt_GetCodepointBitmap(&info, scale, scale, 'g', &width, &height, nullptr, nullptr);
    uint64_t key = DiskCache::Hash(data.data(), data.size());
    // The earlier key goes in as the seed, so the result depends on both the file and the probe. A
    // font that yields no bitmap for 'g' is keyed by its bytes and the glyph count.
    if (probe) key = DiskCache::Hash(probe, static_cast<size_t>(width) * static_cast<size_t>(height), key);
    stbtt_FreeBitmap(probe, nullptr);
    // With the count in the key, adding or removing characters leads to new cache entries.
    const int glyphs = kGlyphCount;
    return DiskCache::Hash(&glyphs, sizeof glyphs, key);
}

// Cached atlas: its side, the coverage bytes, then the packed glyph records.
bool ReadCachedAtlas(uint64_t key, int& side, std::vector<unsigned char>& coverage,
                     std::vector<stbtt_packedchar>& packed) {
    std::vector<uint8_t> bytes;
    // side, coverage and packed are written only once every check has passed, so after a miss the
    // caller can go on to PackAtlas with them unchanged.
    if (!DiskCache::Global().Read("glyphs", key, bytes) || bytes.size() < sizeof(int32_t)) return false;
    int32_t stored = 0;
    std::memcpy(&stored, bytes.data(), sizeof stored);
    // Bounded before it is squared, so a damaged entry cannot ask for a huge size. 256 is the
    // smallest side PackAtlas tries.
    if (stored < 256 || stored > Texture::kMaxSize) return false;
    const size_t cells = static_cast<size_t>(stored) * static_cast<size_t>(stored);
    // The caller sizes packed beforehand; its length decides how many record bytes the entry must
    // hold.
    const size_t records = packed.size() * sizeof(stbtt_packedchar);
    if (bytes.size() != sizeof stored + cells + records) return false;
    side = stored;
    coverage.assign(bytes.begin() + sizeof stored, bytes.begin() + static_cast<std::ptrdiff_t>(sizeof stored + cells));
    std::memcpy(packed.data(), bytes.data() + sizeof stored + cells, records);
    return true;
}

void WriteCachedAtlas(uint64_t key, int side, const std::vector<unsigned char>& coverage,
                      const std::vector<stbtt_packedchar>& packed) {
    // Spares building the copy when it could not be stored.
    if (!DiskCache::Global().writable()) return;
    std::vector<uint8_t> bytes(sizeof(int32_t) + coverage.size() + packed.size() * sizeof(stbtt_packedchar));
    const int32_t stored = side;
    std::memcpy(bytes.data(), &stored, sizeof stored);
    std::memcpy(bytes.data() + sizeof stored, coverage.data(), coverage.size());
    std::memcpy(bytes.data() + sizeof stored + coverage.size(), packed.data(), packed.size() * sizeof(stbtt_packedchar));
    DiskCache::Global().Write("glyphs", key, bytes);
}

// Packs every glyph at one pixel size into the smallest square atlas (doubling from 256)
// and returns its side.
int PackAtlas(const stbtt_fontinfo& info, const unsigned char* data, int bucket, std::vector<int>& codepoints,
              std::vector<unsigned char>& coverage, std::vector<stbtt_packedchar>& packed) {
    // No square smaller than the glyphs' boxes together can hold them, so packing starts
    // at the first side that might (each failed try rasterizes glyphs until it is full).
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(bucket));
    // The extra 1 in each direction stands for the padding given to stbtt_PackBegin below.
    double area = 0;
    for (int codepoint : codepoints) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
        area += static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1);
    }
    // Half the first side to try, because the packing loop doubles before each attempt. With an
    // area of 300000, 256 x 256 and 512 x 512 are too small, so this stops at 512 and packing
    // starts at 1024.
    int side = 128;
    while (side < Texture::kMaxSize && static_cast<double>(side) * 2 * side * 2 < area) side *= 2;
    bool done = false;
    while (!done && side <= Texture::kMaxSize) {
        side *= 2;
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context context;
        // Stride 0 means tightly packed rows; the padding of 1 keeps a texel between neighbouring
        // glyphs, so filtering does not pick up the next one.
        if (!stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb map the em square, not ascent to descent, to the bucket size.
        // This matches the scale used for the area above and for the metrics in Font.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(bucket));
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        // Zero means that some glyph did not fit, and the next round tries twice the side.
        done = stbtt_PackFontRanges(&context, data, 0, &range, 1) != 0;
        stbtt_PackEnd(&context);
    }
    return side;
}

}  // namespace

struct Font::Impl {
    // info keeps pointers into these bytes, so they must stay in place, unresized, once
    // stbtt_InitFont has run.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsToEm = 1;  // scale for a size of 1
    int ascent = 0, descent = 0, lineGap = 0;
    std::array<float, kGlyphCount> advances{};  // font units
    float fallbackAdvance = 0;
    // Keyed by bucket size. Entries are held by pointer and not erased, so a reference from
    // AtlasFor stays good while the font lives.
    std::map<int, std::unique_ptr<FontAtlas>> atlases;
    uint64_t cacheKey = 0;  // the font's bytes and the rasterizer (see CacheKey)
};

const Glyph& FontAtlas::Find(char32_t codepoint) const {
    int index = GlyphIndex(codepoint);
    // '?' is in the baked set, so the index is valid from here on. Font::Advance falls back to the
    // same character, which keeps spacing and drawn glyph in step.
    if (index < 0) index = GlyphIndex(U'?');
    return glyphs_[static_cast<size_t>(index)];
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open font " + path;
        return nullptr;
    }
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(file.tellg());
    // A failed tellg gives -1, which this refuses too, before any memory is taken.
    if (size <= 0 || static_cast<size_t>(size) > kMaxFontFileBytes) {
        error = "font file " + path + " is empty or too large";
        return nullptr;
    }
    file.seekg(0);
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.data.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(impl.data.data()), size);
    if (!file) {
        error = "cannot read font " + path;
        return nullptr;
    }
    // 0 for a plain font file, the first font's offset in a collection, negative for data stb does
    // not recognise.
    const int offset = stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    font->path_ = path;
    // Needs info initialised, since it rasterizes a probe glyph.
    impl.cacheKey = CacheKey(impl.info, impl.data);
    impl.unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    auto advanceOf = [&](char32_t codepoint) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl.info, static_cast<int>(codepoint), &advance, &bearing);
        return static_cast<float>(advance);
    };
    for (char32_t c = 32; c <= 255; ++c) {
        if (const int index = GlyphIndex(c); index >= 0) impl.advances[static_cast<size_t>(index)] = advanceOf(c);
    }
    for (char32_t c : kExtras) impl.advances[static_cast<size_t>(GlyphIndex(c))] = advanceOf(c);
    impl.fallbackAdvance = impl.advances[static_cast<size_t>(GlyphIndex(U'?'))];
    return font;
}

float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * impl_->unitsToEm * size; }
float Font::Descent(float size) const { return static_cast<float>(impl_->descent) * impl_->unitsToEm * size; }

float Font::LineHeight(float size) const {
    // descent is normally negative, so subtracting it adds its depth. Ascent 1900, descent -500,
    // no gap and 2048 units to the em give 2400 / 2048 * 20 = 23.4 at size 20.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitsToEm * size;
}

float Font::Advance(char32_t codepoint, float size) const {
    const int index = GlyphIndex(codepoint);
    const float units = index < 0 ? impl_->fallbackAdvance : impl_->advances[static_cast<size_t>(index)];
    return units * impl_->unitsToEm * size;
}

int Font::BucketFor(float size) {
    // Takes the first bucket not below the size, so glyphs are drawn at or below their baked size;
    // this relies on kBuckets ascending. Sizes above the last bucket share it and are enlarged.
    for (int bucket : Font::kBuckets) {
        if (size <= static_cast<float>(bucket)) return bucket;
    }
    return Font::kBuckets.back();
}

int Font::atlasCount() const { return static_cast<int>(impl_->atlases.size()); }

const FontAtlas& Font::AtlasFor(float size) {
    const int bucket = BucketFor(size);
    auto found = impl_->atlases.find(bucket);
    if (found != impl_->atlases.end()) return *found->second;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize_ = bucket;
    atlas->glyphs_ = std::make_unique<Glyph[]>(kGlyphCount);
    std::vector<int> codepoints;
    codepoints.reserve(kGlyphCount);
    for (char32_t c = 32; c <= 126; ++c) codepoints.push_back(static_cast<int>(c));
    for (char32_t c = 160; c <= 255; ++c) codepoints.push_back(static_cast<int>(c));
    for (char32_t c : kExtras) codepoints.push_back(static_cast<int>(c));

    std::vector<stbtt_packedchar> packed(kGlyphCount);
    std::vector<unsigned char> coverage;
    int side = 0;
    // The multiplier is odd, so different buckets give different keys for the same font.
    const uint64_t key = impl_->cacheKey ^ (static_cast<uint64_t>(bucket) * 0x9e3779b97f4a7c15ull);
    if (!ReadCachedAtlas(key, side, coverage, packed)) {
        side = PackAtlas(impl_->info, impl_->data.data(), bucket, codepoints, coverage, packed);
        WriteCachedAtlas(key, side, coverage, packed);
    }
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // White even where coverage is 0, so filtering at a glyph's edge changes only alpha.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    atlas->texture_ = Texture::FromPixels(side, side, rgba);
    if (atlas->texture_) atlas->texture_->SetName(path_ + "@" + std::to_string(bucket));
    const float inverse = 1.0f / static_cast<float>(side);
    for (int i = 0; i < kGlyphCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
        Glyph& glyph = atlas->glyphs_[static_cast<size_t>(i)];
        glyph.x0 = p.xoff;
        glyph.x1 = p.xoff2;
        // stb measures y downward from the baseline and glyphs here go upward, so the offsets are
        // negated and swapped: yoff -18 and yoff2 4 become y0 = -4 and y1 = 18.
        glyph.y0 = -p.yoff2;
        glyph.y1 = -p.yoff;
        glyph.u0 = static_cast<float>(p.x0) * inverse;
        glyph.u1 = static_cast<float>(p.x1) * inverse;
        glyph.v0 = static_cast<float>(p.y1) * inverse;  // bottom of the glyph
        glyph.v1 = static_cast<float>(p.y0) * inverse;  // top
    }
    // Taken before the move below empties atlas; the object itself stays where it is.
    const FontAtlas& result = *atlas;
    impl_->atlases.emplace(bucket, std::move(atlas));
    return result;
}

}  // namespace brakmoor
