// A table kept as columns holds what its CSV reads back as: each column's
// kind from its name, a stored value in a double column as its shortest text
// reads (not its widening), empty cells as NaN or none.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/column_table.hpp"

namespace {

using Kind = cli::TableColumn::Kind;

TEST(ColumnTable, KindsFollowTheNames) {
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"matched", Kind::text},          {"place", Kind::text},          {"time", Kind::text},
        {"Z_max_change", Kind::text},     {"Z_max_time_ref", Kind::text}, {"Z_max_time_scen", Kind::text},
        {"reach", Kind::integer},         {"section", Kind::integer},     {"Z_1_3000_ref", Kind::stored},
        {"Z_max_scen", Kind::stored},     {"Z_1_3000_diff", Kind::number}, {"Z_max_hours_ref", Kind::number},
        {"Q_volume_scen", Kind::number},  {"pk", Kind::number},           {"hours", Kind::number},
        {"Z_1_3000_ref (m)", Kind::number},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::column_kind(c.name), c.kind) << c.name;
}

TEST(ColumnTable, CellsAreWhatTheTextReadsBackAs) {
    cli::ColumnTable t;
    for (const char* name : {"reach", "pk", "matched", "Z_ref", "Z_scen", "Z_diff"}) t.field(name);
    t.end_row();
    t.field("3");
    t.value(0.1f);
    t.field("same");
    t.value(218.53f);
    t.number(218.5625);
    t.number(0.0325);
    t.end_row();
    t.field("12");
    t.value(2500.0f);
    t.field("");
    t.value(NAN);
    t.empty();
    t.empty();
    t.end_row();
    ASSERT_EQ(t.rows(), 2u);
    const auto& c = t.columns();
    EXPECT_EQ(c[0].integers, (std::vector<std::int64_t>{3, 12}));
    EXPECT_EQ(c[1].numbers, (std::vector<double>{0.1, 2500.0}));  // 0.1, not 0.100000001490116
    ASSERT_EQ(c[2].text.size(), 2u);
    EXPECT_EQ(c[2].text[0], "same");
    EXPECT_FALSE(c[2].text[1].has_value());
    EXPECT_EQ(c[3].stored[0], 218.53f);
    EXPECT_TRUE(std::isnan(c[3].stored[1]));
    EXPECT_EQ(c[4].stored[0], 218.5625f);  // a value taken between stored ones, in single precision
    EXPECT_TRUE(std::isnan(c[4].stored[1]));
    EXPECT_EQ(c[5].numbers[0], 0.0325);
    EXPECT_TRUE(std::isnan(c[5].numbers[1]));
}

}  // namespace
