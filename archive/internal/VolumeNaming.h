// Recognising a self-extracting archive by its name when volumes are named.
#pragma once
#include <string>

// Whether the text, in lower case, contains ".exe": the mark of a self-extracting archive name.
bool ContainsExe(std::string Text);
