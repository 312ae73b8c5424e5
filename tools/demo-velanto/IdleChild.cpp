// Waits two minutes, then ends: a named child process for tests that terminate processes. A copy
// named ends-N.exe ends at once with status N instead, for tests that watch how a program ended.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  const char* name = std::strrchr(path, '\\');
  name = name ? name + 1 : path;
  if (length > 0 && std::strncmp(name, "ends-", 5) == 0) return std::atoi(name + 5);
  Sleep(120000);
  return 0;
}
