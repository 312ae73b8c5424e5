// The status line's texts that more than one step of the window shows.
#pragma once
#include <string>

#include "app/Settings.h"

// The target executable is not beside the updater.
std::string MissingTargetText(const TUpdateSettings& Settings);
// The server offers nothing newer than the installed file, or could not be asked.
std::string NoNewVersionText(const TUpdateSettings& Settings);
// The server's TLS certificate did not verify: nothing it sent was used.
std::string ServerNotVerifiedText();
