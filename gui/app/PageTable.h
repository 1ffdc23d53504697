#pragma once
// The window's pages, one row each: everything the window knows of a page. TMainForm
// builds its page control, its start page, its resets and its navigation from this table
// (PageTable.cpp) and from nothing else; a calculation page knows only its index
// (TPageIndex, controls/PageHost.h) and the page host. The rows build the pages through
// the window's public interface and connect what passes between pages, where both ends
// are known.

#include <array>
#include <cstdint>

#include "app/Glyphs.h"

class QObject;
class QWidget;
class TMainForm;

// The window's own pages, after the calculation pages (TPageIndex) in the order of the tabs.
inline constexpr int kPageInformation = 5;
inline constexpr int kPagePrg = 6;
inline constexpr int kPageContact = 7;
inline constexpr int kPageVideo = 8;
inline constexpr int kPageCount = 9;

// Where a page's tab stands once the window is set up.
enum class TPageTab : std::uint8_t {
  Shown,
  Hidden,    // reached through the start page and "Übersicht" only
  WithFilm,  // shown while the program video is found
};

// The block of the start page that lists a page's entry.
enum class TStartGroup : std::uint8_t {
  None,          // no entry on the start page
  Calculations,  // picture button and clickable text, in the order of the table
  Further,       // picture button and text, at `place`
};

struct TStartEntry {
  TStartGroup group = TStartGroup::None;
  int place = 0;                 // its row in a Further block
  const char* button = nullptr;  // object name of its picture button
  TGlyph glyph = TGlyph::Fit;
  const char* text = nullptr;        // what it says; "{company}" stands for the maker's name
  const char* label = nullptr;       // object name of its text
  const char* name = nullptr;        // the button's accessible name when it is not `text`
  const char* markPrefix = nullptr;  // the part of `text` before its ® mark, if it has one
};

struct TPageRow {
  int index;
  const char* name;     // object name of its tab sheet
  const char* caption;  // its tab's caption
  // Builds the page's controls on its tab sheet `page` (a calculation page also registers
  // its reset with the window) and returns the page, a child of the window.
  QObject* (*build)(TMainForm& form, QWidget* page);
  // Its place among the resets at the start (1 first); 0: the page has no reset, and
  // "Neu rechnen" is hidden while it is in front.
  int resetOrder;
  // Its place among the pages built one by one after the window's first frame (1 first);
  // 0: built with the window.
  int buildOrder;
  TPageTab tab;
  TStartEntry entry;
};

// The table of the window's pages, in the order of their tabs.
const std::array<TPageRow, kPageCount>& PageTable();
