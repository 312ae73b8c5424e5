// Text lines, as a memo holds them.
#pragma once
#include <functional>
#include <string>
#include <vector>

// A list of text lines.
class TStrings {
public:
  virtual ~TStrings() = default;
  int Count() const { return static_cast<int>(Lines.size()); }
  const std::string& operator[](int Index) const { return Lines.at(static_cast<size_t>(Index)); }
  void Add(const std::string& Line);
  void Clear();
  // Between the two, changes are gathered: OnChange fires once, when the last update ends.
  void BeginUpdate() { ++UpdateCount; }
  void EndUpdate();
  std::function<void()> OnChange;

private:
  void Changed();
  std::vector<std::string> Lines;
  int UpdateCount = 0;
};

class TStringList : public TStrings {};

// Holds a list's update for the guard's life, so that a failure midway still ends it.
class TStringsUpdate {
public:
  explicit TStringsUpdate(TStrings& Strings) : Strings(Strings) { Strings.BeginUpdate(); }
  ~TStringsUpdate() { Strings.EndUpdate(); }
  TStringsUpdate(const TStringsUpdate&) = delete;
  TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
  TStrings& Strings;
};
