// Reading a text file line by line past its blank lines: scenarios, replays, online replays.
#include <istream>

#include "replay/scenario_reader.h"

bool isBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool nextTextLine(std::istream& in, std::int64_t& lineNumber, std::string& text) {
    while (std::getline(in, text)) {
        ++lineNumber;
        if (!isBlankLine(text)) return true;
    }
    return false;
}
