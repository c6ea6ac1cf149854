#pragma once

#include <string>
#include <vector>

namespace backoffice {

// The terminal's built-in proprietary formulas and formula groups with the
// function ids that unlock them. The back office sells rights to these ids;
// it runs none of the formulas.
class FormulaCatalogue {
public:
    struct Formula {
        const char* name;
        const char* shortName;
        const char* functionId;
    };
    struct Group {
        const char* name;
        const char* functionId;
        const char* description;
    };

    static const std::vector<Formula>& formulas();
    static const std::vector<Group>& groups();
    static const Group* findGroup(const std::string& name);
    // Every function id of the built-in formulas, then "PNT-HJHJ" (the
    // drawing-tool right), without repeats: what the demo account holds.
    static std::vector<std::string> demoFunctionIds();
};

}  // namespace backoffice
