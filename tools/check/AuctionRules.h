// AuctionRules: whether a page's call list is a legal auction, and a known vulnerability.
#pragma once
#include <optional>
#include <string>

class AuctionRules {
public:
    // The first problem of the call list (tokens split at every white-space character, as the
    // auction box splits them), or none. A final "?" asks the reader for the next call.
    static std::optional<std::string> AuctionError(const std::string& calls);
    static bool IsKnownVulnerability(const std::string& vuln);
};
