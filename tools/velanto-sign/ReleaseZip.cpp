// A small ZIP writer for releases: local headers, data, a central directory, an end record.
#include "tools/velanto-sign/ReleaseZip.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint16_t UnixMadeBy = 3 << 8 | 20;
constexpr uint16_t Utf8Names = 1 << 11;
constexpr uint32_t DosReadOnly = 0x01, DosFolder = 0x10, DosArchive = 0x20;
constexpr uint64_t ZipLimit = 0xFFFFFFFEu;  // no ZIP64: sizes and offsets stay 32-bit

struct TEntry {
  std::string Name;
  uint16_t Method = 0;
  uint16_t DosTime = 0, DosDate = 0;
  uint32_t Crc = 0;
  uint32_t PackedSize = 0, Size = 0;
  uint32_t ExternalAttr = 0;
  uint32_t Offset = 0;
};

void Put16(std::string& Out, uint16_t V) { Out += char(V & 0xFF), Out += char(V >> 8); }
void Put32(std::string& Out, uint32_t V) { Put16(Out, uint16_t(V & 0xFFFF)), Put16(Out, uint16_t(V >> 16)); }

std::string ReadFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + Path.string());
  return data;
}

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(const std::string& Text) {
  static const uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  for (size_t at = 0; at < Text.size();) {
    const unsigned char lead = static_cast<unsigned char>(Text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || Text.size() - at < length) return false;
    uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(Text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}

// Raw deflate at the best level; empty when it does not make the data smaller.
std::string Deflated(const std::string& Data) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib cannot deflate");
  std::string out(deflateBound(&z, uLong(Data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = uInt(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib did not finish deflating");
  return out.size() < Data.size() ? out : std::string();
}

// Local time to the DOS words; times before 1980 become its first day.
void SetDosTime(TEntry& Entry, time_t Modified) {
  std::tm local{};
  localtime_r(&Modified, &local);
  if (local.tm_year < 80) {
    local = std::tm{};
    local.tm_year = 80;
    local.tm_mday = 1;
  }
  Entry.DosDate = uint16_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  Entry.DosTime = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

// Folders too, so that an empty one is kept.
std::vector<fs::path> EntriesBelow(const fs::path& Folder) {
  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder)) {
    // A link would publish whatever it points to, inside the release folder or not.
    if (entry.is_symlink())
      throw std::runtime_error(entry.path().string() + " is a symbolic link: put the file itself in the release");
    if (!entry.is_directory() && !entry.is_regular_file())
      throw std::runtime_error(entry.path().string() + " is neither a file nor a folder");
    entries.push_back(entry.path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string LocalHeader(const TEntry& E) {
  std::string h;
  Put32(h, 0x04034b50);
  Put16(h, E.Method == 8 ? 20 : 10);
  Put16(h, Utf8Names);
  Put16(h, E.Method);
  Put16(h, E.DosTime), Put16(h, E.DosDate);
  Put32(h, E.Crc), Put32(h, E.PackedSize), Put32(h, E.Size);
  Put16(h, uint16_t(E.Name.size())), Put16(h, 0);
  return h + E.Name;
}

std::string CentralHeader(const TEntry& E) {
  std::string h;
  Put32(h, 0x02014b50);
  Put16(h, UnixMadeBy);
  Put16(h, E.Method == 8 ? 20 : 10);
  Put16(h, Utf8Names);
  Put16(h, E.Method);
  Put16(h, E.DosTime), Put16(h, E.DosDate);
  Put32(h, E.Crc), Put32(h, E.PackedSize), Put32(h, E.Size);
  Put16(h, uint16_t(E.Name.size())), Put16(h, 0), Put16(h, 0);  // extra, comment
  Put16(h, 0), Put16(h, 0);                                     // disk, internal attributes
  Put32(h, E.ExternalAttr), Put32(h, E.Offset);
  return h + E.Name;
}

std::string EndRecord(size_t Count, uint32_t DirectorySize, uint32_t DirectoryOffset) {
  std::string h;
  Put32(h, 0x06054b50);
  Put16(h, 0), Put16(h, 0);
  Put16(h, uint16_t(Count)), Put16(h, uint16_t(Count));
  Put32(h, DirectorySize), Put32(h, DirectoryOffset);
  Put16(h, 0);
  return h;
}

class TZipFile {
public:
  explicit TZipFile(const std::string& Path) : Path(Path), Out(Path, std::ios::binary | std::ios::trunc) {
    if (!Out) throw std::runtime_error("cannot create " + Path);
  }
  uint64_t Written() const { return Offset; }
  void Write(const std::string& Bytes) {
    if (Offset + Bytes.size() > ZipLimit) throw std::runtime_error("the release is too large for a ZIP without ZIP64");
    Out.write(Bytes.data(), std::streamsize(Bytes.size()));
    Offset += Bytes.size();
  }
  void Close() {
    Out.close();
    if (!Out) throw std::runtime_error("cannot write " + Path);
  }

private:
  std::string Path;
  std::ofstream Out;
  uint64_t Offset = 0;
};

TEntry Pack(const fs::path& Folder, const fs::path& File, TZipFile& Zip) {
  TEntry entry;
  struct stat info {};
  if (stat(File.c_str(), &info) != 0) throw std::runtime_error("cannot read " + File.string());
  const bool folder = S_ISDIR(info.st_mode);
  entry.Name = fs::relative(File, Folder).generic_string() + (folder ? "/" : "");
  if (entry.Name.size() > 0xFFFF) throw std::runtime_error("name too long: " + entry.Name);
  // The archive says its names are UTF-8; another encoding would be read as other characters.
  if (!IsUtf8(entry.Name)) throw std::runtime_error(File.string() + ": the name is not UTF-8; rename the file");
  const auto tooLarge = [&File] { return std::runtime_error(File.string() + " is too large for a ZIP without ZIP64"); };
  // Before reading: the whole file is held in memory.
  if (uint64_t(info.st_size) > ZipLimit) throw tooLarge();
  const std::string data = folder ? std::string() : ReadFile(File);
  if (data.size() > ZipLimit) throw tooLarge();  // grown since
  const std::string deflated = Deflated(data);
  const std::string& stored = deflated.empty() ? data : deflated;
  entry.Method = deflated.empty() ? 0 : 8;
  entry.Crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
  entry.Size = uint32_t(data.size());
  entry.PackedSize = uint32_t(stored.size());
  entry.ExternalAttr = uint32_t(info.st_mode & 0xFFFF) << 16 | ((info.st_mode & S_IWUSR) ? 0 : DosReadOnly) |
                       (folder ? DosFolder : DosArchive);
  SetDosTime(entry, info.st_mtime);
  entry.Offset = uint32_t(Zip.Written());
  Zip.Write(LocalHeader(entry));
  Zip.Write(stored);
  return entry;
}

}  // namespace

TReleaseZipSummary WriteReleaseZip(const std::string& Folder, const std::string& TargetName,
                                   const std::string& ZipPath) {
  if (!fs::is_regular_file(fs::path(Folder) / TargetName))
    throw std::runtime_error(Folder + " holds no " + TargetName +
                             " at its root: the archive's items are extracted into the installation folder as they "
                             "are named, so pack the contents of the release folder, not the folder");
  const std::vector<fs::path> files = EntriesBelow(Folder);
  if (files.size() > 0xFFFF) throw std::runtime_error("more files than a ZIP without ZIP64 holds");
  TZipFile zip(ZipPath);
  std::vector<TEntry> entries;
  TReleaseZipSummary summary;
  for (const fs::path& file : files) {
    entries.push_back(Pack(Folder, file, zip));
    if (entries.back().Name == TargetName) summary.TargetDosDate = entries.back().DosDate;
  }
  const uint64_t directoryOffset = zip.Written();
  for (const TEntry& entry : entries) zip.Write(CentralHeader(entry));
  zip.Write(EndRecord(entries.size(), uint32_t(zip.Written() - directoryOffset), uint32_t(directoryOffset)));
  zip.Close();
  summary.Items = int(entries.size());
  return summary;
}
