// A message box's text fitted to the screen.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Longer texts are cut and end with "…": no message box needs more to say what went wrong.
constexpr size_t MessageTextLimit = 3000;

// The widest a message box's text may be on a screen of that width.
int MessageTextWidth(int ScreenWidth);

// The lines of a message box's text as both backends show it: cut after MessageTextLimit
// characters, a NUL shown as a space, "\r\n", "\r" and "\n" each ending a line, every line
// wrapped to MaxWidth (after its last fitting space, else inside the word), and at most
// MaxLines lines, the last one then ending with "…". Width gives a text's width in pixels.
std::vector<std::string> MessageLines(const std::string& Text, int MaxWidth, int MaxLines,
                                      const std::function<int(const std::string&)>& Width);
