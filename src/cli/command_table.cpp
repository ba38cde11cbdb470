#include "cli/commands.hpp"

namespace cli {

const std::vector<CommandRow>& command_table() {
    // A new command is one class in a file of its own and one row here, e.g.
    //     {"compare", make_compare_command},
    // its help text beside it; nothing else of the command line changes.
    static const std::vector<CommandRow> table = {
        {"series", make_series_command},
        {"profile", make_profile_command},
        {"info", make_info_command},
        {"compare", make_compare_command},
        {"skill", make_skill_command},
    };
    return table;
}

const CommandRow* find_command(const std::string& name) {
    for (const CommandRow& row : command_table())
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace cli
