#include "engine/text/Atlas.h"

#include <algorithm>

#include <cstring>

namespace engine {

Atlas::Atlas(int pageSize) : _pageSize(pageSize) {
  NewPage(_pageSize, _pageSize);
  // 4x4 so that bilinear sampling of its centre stays white.
  uint8_t white[4 * 4 * 4];
  std::memset(white, 255, sizeof white);
  _white = Add(4, 4, white, 16);
  _white.uv = {(_white.x + 1.5f) / _pageSize, (_white.y + 1.5f) / _pageSize, 1.0f / _pageSize, 1.0f / _pageSize};
}

Atlas::Page& Atlas::NewPage(int width, int height) {
  Page& page = _pages.emplace_back();
  page.width = width;
  page.height = height;
  page.pixels.resize(size_t(width) * size_t(height) * 4);  // transparent
  return page;
}

// Shelf packing: rows of images left to right, a new row when one is full. Glyphs of one size are alike, so
// shelves waste little.
bool Atlas::Place(Page& page, int width, int height, int& x, int& y) {
  const int gap = 1;
  if (page.shelfX + width + gap > page.width) {
    page.shelfY += page.shelfHeight + gap;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + height + gap > page.height || width + gap > page.width) return false;
  x = page.shelfX;
  y = page.shelfY;
  page.shelfX += width + gap;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

AtlasRegion Atlas::Add(int width, int height, const uint8_t* rgba, int pitch) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  TextureId index = 0;
  int x = 0, y = 0;
  if (width + 1 > _pageSize || height + 1 > _pageSize) {
    index = TextureId(_pages.size());
    NewPage(width, height);
  } else {
    // Only the newest shared page takes new images: older ones are full enough.
    index = TextureId(_pages.size() - 1);
    while (_pages[index].width != _pageSize) --index;
    if (!Place(_pages[index], width, height, x, y)) {
      index = TextureId(_pages.size());
      NewPage(_pageSize, _pageSize);
      Place(_pages[index], width, height, x, y);
    }
  }
  Page& page = _pages[index];
  for (int row = 0; row < height; ++row)
    std::memcpy(&page.pixels[(size_t(y + row) * size_t(page.width) + size_t(x)) * 4],
                rgba + size_t(row) * size_t(pitch), size_t(width) * 4);
  ++page.version;
  if (page.writes.size() == RecentWrites) {
    // Two writes in a row become one band, so that the list still reaches back to the page's first write: the
    // oldest two on one shelf, whose band is that shelf's, else the oldest two. Folding across shelves would grow
    // the band of every later renderer behind them, and a screen of a hundred new letters, a few shelves of them,
    // would upload the page from its top.
    size_t first = 0;
    for (size_t i = 0; i + 1 < page.writes.size(); ++i)
      if (page.writes[i].from == page.writes[i + 1].from) {
        first = i;
        break;
      }
    Write& older = page.writes[first];
    const Write& newer = page.writes[first + 1];
    older = {older.first, newer.version, std::min(older.from, newer.from), std::max(older.to, newer.to)};
    page.writes.erase(page.writes.begin() + std::ptrdiff_t(first) + 1);
  }
  page.writes.push_back({page.version, page.version, y, y + height});
  AtlasRegion region{index, x, y, width, height, {}};
  region.uv = {float(x) / float(page.width), float(y) / float(page.height), float(width) / float(page.width),
               float(height) / float(page.height)};
  return region;
}

std::pair<int, int> Atlas::RowsChangedSince(TextureId index, uint32_t since) const {
  const Page& page = _pages[index];
  if (since >= page.version) return {0, 0};
  // The versions count the writes one by one, so the list reaches back to `since` when its first entry begins at
  // or before the write right after it.
  if (page.writes.empty() || page.writes.front().first > since + 1) return {0, page.height};
  int from = page.height, to = 0;
  for (const Write& write : page.writes)
    if (write.version > since) {
      from = std::min(from, write.from);
      to = std::max(to, write.to);
    }
  return from < to ? std::pair{from, to} : std::pair{0, 0};
}

bool Atlas::IsSealed(TextureId index) const {
  if (_pages[index].width != _pageSize || _pages[index].height != _pageSize) return true;
  for (size_t later = size_t(index) + 1; later < _pages.size(); ++later)
    if (_pages[later].width == _pageSize && _pages[later].height == _pageSize) return true;
  return false;
}

void Atlas::ReleasePixels(TextureId index) {
  if (IsSealed(index)) decltype(Page::pixels)().swap(_pages[index].pixels);
}

}  // namespace engine
