// Finding and selecting items by mask, folder, attributes and exclusion mask.
#include <climits>
#include <cstring>
#include <string_view>

#include "archive/internal/DirManager.h"
#include "archive/internal/FoundItem.h"
#include "archive/internal/StoredNameParts.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/Collation.h"
#include "platform/Paths.h"

namespace {

// The drive goes unless paths are stored with it; the separator behind it stays.
std::string NormalisedMask(const std::string& FileMask, TXAStorePathMode StorePath) {
  std::string mask = FileMask;
  const std::string drive = ExtractFileDrive(mask);
  if (!drive.empty() && StorePath != spFullPathWithDrive) mask.erase(0, drive.size());
  for (char& c : mask) {
    if (c == '\\') c = '/';
  }
  return mask;
}

// A mask that does not fit the record is left empty, and an empty mask finds nothing: cutting
// it short could select items the caller never named.
void StoreMask(const std::string& Mask, TInternalSearchRec& Rec) {
  const bool fits = Mask.size() < sizeof Rec.Mask;
  const size_t length = fits ? Mask.size() : 0;
  std::memcpy(Rec.Mask, Mask.data(), length);
  Rec.Mask[length] = '\0';
}

// The folder part, lower-cased; an item's name loses a trailing separator first, the mask's not.
std::string FolderKey(const std::string& Name) { return AnsiLowerCase(ExtractFilePath(Name)); }

// The whole name without its trailing separator, then its last part, as the platform splits it.
bool NamePasses(std::string_view StoredName, const TNameMask& Mask) {
  std::string_view name = StoredName;
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
  if (Mask.Matches(name)) return true;
  return Mask.Matches(name.substr(LastPartStart(name)));
}

}  // namespace

struct TPreparedSearch {
  TPreparedSearch(const char* RecMask, bool Recurse)
      : Mask(RecMask),
        Recurse(Recurse),
        NameMask(Mask),
        MaskFolder(Recurse ? std::string() : FolderKey(WithPathDelims(Mask))) {}
  // What it was made from: a caller may change the record or the options between calls.
  bool Fits(const char* RecMask, bool Recurse) const { return Recurse == this->Recurse && Mask == RecMask; }

  const std::string Mask;
  const bool Recurse;
  const TNameMask NameMask;
  const std::string MaskFolder;
};

namespace {

const TPreparedSearch& PreparedFor(TXAArchiveItem& Item, bool Recurse) {
  if (!Item.Prepared || !Item.Prepared->Fits(Item.SearchRec.Mask, Recurse))
    Item.Prepared = std::make_shared<const TPreparedSearch>(Item.SearchRec.Mask, Recurse);
  return *Item.Prepared;
}

// The first index from From on whose item passes the folder, name and attribute tests; -1 if none.
int32_t SearchFrom(const TXADirArray& Items, int32_t From, const TPreparedSearch& Search, uint32_t SearchAttr) {
  for (int32_t i = From < 0 ? 0 : From; i < Items.Count(); ++i) {
    const TDirItem& entry = Items.ItemPtr(i);
    if (!Search.Recurse && FolderKey(ReportedItemName(entry.StoredName)) != Search.MaskFolder) continue;
    if (!NamePasses(entry.StoredName, Search.NameMask)) continue;
    if (ItemAttrMatches(entry.ExternalAttr, SearchAttr)) return i;
  }
  return -1;
}

void RequireOpen(const TXABaseArchiver& Archiver) {
  if (!Archiver.IsOpen() || !Archiver.Directory()) throw EXAException(neNotOpen, &Archiver);
}

bool FindFrom(const TXABaseArchiver& Archiver, int32_t From, TXAArchiveItem& Item) {
  const TXADirArray& items = Archiver.Directory()->Items;
  const TPreparedSearch& search = PreparedFor(Item, Archiver.Options.Recurse);
  const int32_t found = SearchFrom(items, From, search, Item.SearchRec.SearchAttr);
  if (found < 0) return false;
  FillFoundItem(items.ItemPtr(found), found, Item);
  return true;
}

}  // namespace

bool TXABaseArchiver::FindFirst(const std::string& FileMask, TXAArchiveItem& Item, int32_t SearchAttr,
                                const std::string& ExclusionMask) {
  RequireOpen(*this);
  TInternalSearchRec& rec = Item.SearchRec;
  StoreMask(NormalisedMask(FileMask, Options.StorePath), rec);
  rec.SearchAttr = static_cast<uint32_t>(SearchAttr);
  rec.ExclusionMask = ExclusionMask;
  rec.ItemIndex = 0;
  return FindFrom(*this, 0, Item);
}

bool TXABaseArchiver::FindNext(TXAArchiveItem& Item) {
  RequireOpen(*this);
  if (Item.SearchRec.ItemIndex == INT32_MAX) return false;
  Item.SearchRec.ItemIndex += 1;
  return FindFrom(*this, Item.SearchRec.ItemIndex, Item);
}

void TXABaseArchiver::SelectItems(const std::string& FileMask, int32_t SearchAttr, const std::string& ExclusionMask) {
  RequireOpen(*this);
  FDirectory->Items.ClearSelection();
  TXAArchiveItem item;
  for (bool found = FindFirst(FileMask, item, SearchAttr, ExclusionMask); found; found = FindNext(item)) {
    FDirectory->Items.ItemPtr(item.SearchRec.ItemIndex).Selected = true;
  }
}
