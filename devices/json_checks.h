// The checks every JSON text the game reads passes while it is parsed: no key twice in one object
// and no nesting deeper than the game's own files ever go.
#pragma once
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// The deepest nesting of lists and objects a replay, a scenario or the settings may hold. The
// deepest the game writes is 5 (a replay line, its header, the settings, the bindings, one
// binding); the JSON library copies, compares and writes values recursively, so a deeper text
// is refused before it is built.
inline constexpr int kDeepestNesting = 16;

// Why StrictJsonCheck refused a text; what() says why.
struct JsonShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A parser callback for the JSON library (`Json` is a basic_json): throws JsonShapeError at a key
// an object already holds (the library would keep only the last of the two without a word) and at
// a list or object nested deeper than kDeepestNesting.
template <typename Json>
class StrictJsonCheck {
   public:
    bool operator()(int depth, typename Json::parse_event_t event, const Json& parsed) {
        using Event = typename Json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            // `depth` counts the lists and objects open around this one.
            if (depth >= kDeepestNesting) {
                throw JsonShapeError("lists and objects are nested deeper than " +
                                     std::to_string(kDeepestNesting));
            }
        }
        if (event == Event::object_start) {
            keys_.emplace_back();
        } else if (event == Event::object_end) {
            keys_.pop_back();
        } else if (event == Event::key) {
            const std::string& key = parsed.template get_ref<const std::string&>();
            if (!keys_.back().insert(key).second) {
                throw JsonShapeError("field \"" + key + "\" is given twice");
            }
        }
        return true;
    }

   private:
    std::vector<std::set<std::string>> keys_;  // the keys so far of each object still open
};

// The JSON library's message without its "[json.exception...] " tag.
inline std::string jsonLibraryMessage(const std::exception& error) {
    std::string text = error.what();
    const std::size_t tagEnd = text.find("] ");
    if (text.starts_with("[json.exception") && tagEnd != std::string::npos)
        text.erase(0, tagEnd + 2);
    return text;
}

// `text` parsed with every list or object nested deeper than kDeepestNesting left out (and the
// last of a key given twice kept), for a first look at a line; a discarded value when it is not
// valid JSON.
template <typename Json>
Json parseShallow(const std::string& text) {
    const auto shallow = [](int depth, typename Json::parse_event_t event, const Json&) {
        using Event = typename Json::parse_event_t;
        return (event != Event::object_start && event != Event::array_start) ||
               depth < kDeepestNesting;
    };
    return Json::parse(text, shallow, false);
}
