#include <array>
#include <vector>

#include "app/runner/CommandRow.h"

namespace app {

namespace {

struct Table {
    std::vector<const CommandRow*> rows;
    std::array<const CommandRow*, size_t(Op::Count)> byOp{};
};

const Table& table() {
    static const Table t = [] {
        Table out;
        for (auto unit : {RawInputCommands, ScreenHandsCommands, SteeringCommands, ExpectCommands,
                          TimeAndSceneCommands})
            for (const CommandRow& row : unit()) {
                out.rows.push_back(&row);
                // The first row of an op plays and writes it ("expect log" before "wait until
                // log").
                if (!out.byOp[size_t(row.op)]) out.byOp[size_t(row.op)] = &row;
            }
        return out;
    }();
    return t;
}

}  // namespace

std::span<const CommandRow* const> CommandRows() { return table().rows; }

const CommandRow& RowOf(Op op) { return *table().byOp[size_t(op)]; }

}  // namespace app
