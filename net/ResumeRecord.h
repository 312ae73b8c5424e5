// What a kept part of a download is a part of, as written beside it: read back from a file that
// a crash, a power cut or anyone may have left in any state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct TResumeRecord {
  std::string Url;        // the address asked for, before any redirect
  std::string Validator;  // the server's strong ETag or Last-Modified date, sent back in If-Range
  int64_t Complete = 0;   // the whole resource's length
};

// A validator If-Range may carry: printable ASCII, at most a few hundred characters.
bool IsUsableValidator(const std::string& Validator);
// A quoted entity tag without W/: the only validator every build may resume on (a date is one
// only for a build that checks the whole by other means).
bool IsStrongETag(const std::string& Validator);

std::string FormatResumeRecord(const TResumeRecord& Record);
// nullopt for anything FormatResumeRecord could not have written.
std::optional<TResumeRecord> ParseResumeRecord(const std::string& Text);
