// Trick: one trick of a deal or a hand diagram, as written in the content.
#pragma once
#include <optional>
#include <string>

class Trick {
public:
    Trick(std::string lead_, std::string trick_, std::optional<std::string> winner_)
        : lead(std::move(lead_)), trick(std::move(trick_)), winner(std::move(winner_)) {}
    std::string lead;                   // direction letter of the leader
    std::string trick;                  // card strings joined by ".", leader first
    std::optional<std::string> winner;  // direction letter, may be absent
};
