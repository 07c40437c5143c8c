#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandemix {

// An address as typed becomes a URL: "http://" goes in front of one that holds neither a
// ":" nor two backslashes in a row. Anything else is left as it is.
std::string CompleteAddress(std::string_view address);

// The URL that is actually requested, or std::nullopt when the URL cannot be split or names
// a scheme other than http and https. Port 443 always means TLS, so "http://host:443/"
// becomes "https://host:443/". Spaces and bytes beyond ASCII are percent-encoded.
std::optional<std::string> RequestUrl(std::string_view url);

// The host part of a URL, or the empty text when it has none.
std::string HostOf(std::string_view url);

// "scheme://host:port" of a URL, its port always written and its host in lower case: where
// credentials for it may go. The empty text when the URL cannot be split.
std::string OriginOf(std::string_view url);

// The address as the report names it: a password typed into it ("http://u:p@host/") shows
// as "***" ("http://u:***@host/"); everything else stays as typed.
std::string DisplayAddress(std::string_view address);

}  // namespace tandemix
