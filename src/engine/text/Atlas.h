#pragma once
// A texture atlas in main memory: glyphs and UI sprites packed into shared RGBA pages, so that a screen of text
// and widgets draws from few textures. The renderer uploads a page when its version changes; nothing here
// touches the GPU.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An atlas page index; the renderer keeps one GPU texture per page. Ids from externalTextureBase on name textures
// registered with the renderer instead (a large backdrop that is not worth packing).
using TextureId = uint32_t;
inline constexpr TextureId externalTextureBase = 0x80000000u;

struct AtlasRegion {
  TextureId page = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page
  Rect uv;                                  // the same in 0..1 texture coordinates (y down, row 0 at the top)
};

// Bytes that start as zeros straight from the allocator: a fresh large block is zero already, and only the pages
// of memory that are written get touched, so a new atlas page costs nothing until glyphs go in.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor): as std::allocator
  T* allocate(size_t count) {
    if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
    throw std::bad_alloc();
  }
  void deallocate(T* memory, size_t) noexcept { std::free(memory); }
  // Value-initialisation leaves the allocator's zeros in place; anything else is constructed as usual.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

class Atlas {
 public:
  // pageSize: the width and height of a shared page in pixels.
  explicit Atlas(int pageSize = 2048);

  // Copies width x height straight-alpha RGBA pixels (rows of pitch bytes) into a page with a one-pixel gap and
  // returns where they went. An image larger than a shared page gets a page of its own.
  AtlasRegion Add(int width, int height, const uint8_t* rgba, int pitch);
  // A region of opaque white pixels, for untextured shapes; always in page 0.
  const AtlasRegion& White() const { return _white; }

  // The rows [from, to) that the writes from version `first` to `version` changed: one write, or, once the list
  // is full, writes in a row folded together: those of one shelf first, so that the list ends up one band a shelf.
  struct Write {
    uint32_t first = 0, version = 0;
    int from = 0, to = 0;
  };
  struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t, ZeroedAllocator<uint8_t>> pixels;  // RGBA, straight alpha
    uint32_t version = BlankVersion;                        // bumped on every write
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::vector<Write> writes;  // every write since the page was made, oldest first, in at most RecentWrites
  };
  static constexpr size_t RecentWrites = 64;
  static constexpr uint32_t BlankVersion = 1;  // a page's version before its first write
  size_t PageCount() const { return _pages.size(); }
  const Page& GetPage(TextureId page) const { return _pages[page]; }
  // The band of rows [from, to) holding every change to the page after version `since`, so that a renderer holding
  // that version uploads only those rows: empty when there is none. A screen that rasterises a hundred glyphs at
  // once still uploads only the shelves they went to; only the oldest writes are told coarsely.
  std::pair<int, int> RowsChangedSince(TextureId page, uint32_t since) const;
  // Whether the page takes no more images: every page but the newest shared one.
  bool IsSealed(TextureId page) const;
  // Frees a sealed page's pixels in main memory, for a sole renderer that holds them already; its regions stay
  // valid. Does nothing to a page that may still take images.
  void ReleasePixels(TextureId page);

 private:
  Page& NewPage(int width, int height);
  bool Place(Page& page, int width, int height, int& x, int& y);

  int _pageSize;
  std::vector<Page> _pages;
  AtlasRegion _white;
};

}  // namespace engine
