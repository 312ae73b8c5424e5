// Laying out a site folder that publishes a signed release as the updater fetches it.
#pragma once
#include <optional>
#include <string>

#include "platform/DateTime.h"

// Packs ReleaseFolder into the archive, signs it and the version page with the key in
// SecretPath, and writes them under SiteFolder at the updater's paths. Without Expires the page
// expires 90 days from today. A release not dated after the page already in SiteFolder is
// refused unless Force. Raises std::runtime_error with the reason, SiteFolder left as it was.
void Publish(const std::string& SecretPath, const std::string& ReleaseFolder, const std::string& SiteFolder,
             std::optional<TDateTime> Expires, bool Force);
// Signs the site's page again with a new expiry after checking that the page is the key's and
// the archive beside it is the one the page names; the release is left as it is.
void Refresh(const std::string& SecretPath, const std::string& SiteFolder, std::optional<TDateTime> Expires);
