// Time to load version pages of 10 KB, 100 KB and 1 MB into the updater's memo while its window
// is shown (the platform's backend realises it); the time should grow with the page's size, not
// with its square. usage: memo_load [ROUNDS]   (bench/memo_load.sh gives it a display)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Unit1.h"

namespace {

// An ordinary HTML page: a date line, then short lines of markup.
std::string PageOf(size_t Size) {
  std::string page = "19/06/2024\r\n";
  for (int i = 0; page.size() < Size; ++i) page += "<p class=\"note\">ligne " + std::to_string(i) + "</p>\r\n";
  page.resize(Size);
  return page;
}

double LoadSeconds(TForm1& Form, const std::string& Page) {
  TMemoryStream stream;
  stream.WriteBuffer(Page.data(), static_cast<int64_t>(Page.size()));
  const auto start = std::chrono::steady_clock::now();
  Form.LoadMemoFromMemoryStream(Form.Memo1, &stream);
  Application->ProcessMessages();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Application->Initialize();
  Application->Title = "Mise à jour";
  TForm1* form = Application->CreateForm<TForm1>();
  form->Show();
  Application->ProcessMessages();
  double first = 0;
  for (size_t size : {size_t{10} * 1000, size_t{100} * 1000, size_t{1000} * 1000}) {
    const std::string page = PageOf(size);
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) best = std::min(best, LoadSeconds(*form, page));
    if (first == 0) first = best;
    std::printf("memo load %7zu bytes, %6d lines: %9.2f ms (%5.1f x the 10 KB page, size x %zu)\n", size,
                form->Memo1->Lines().Count(), best * 1000, best / first, size / 10000);
  }
  std::fflush(stdout);
  form->Close();
  return 0;
}
