// QuizOption: one answer of a quiz, in lesson markup, and whether it is right.
#pragma once
#include <string>
#include <utility>

class QuizOption {
public:
    QuizOption(std::string option, bool good) : option(std::move(option)), good(good) {}

    std::string option;
    bool good;
};
