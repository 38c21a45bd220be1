#pragma once

#include <array>
#include <cstdint>

#include "scene/actions/action_part_context.h"

// What a command tells the interpreter after it ran.
enum class TPartResult {
    // The part is done: the pass goes on with the next part.
    eNext,
    // The pass ends here and the stored part index stays as it is: a part that waits is
    // executed again in the next pass; a part that finished its action ends the pass.
    eStop,
    // The part has set the position itself (TActionPartContext::JumpTo): the pass goes on
    // there without advancing.
    eHold,
    // The game quits: the pass is left at once, without its closing steps.
    eQuit,
};

// A command's handler: one fixed signature for every command of every group.
using TActionCommandHandler = TPartResult (*)(TActionPartContext& part);

// The command table of the interpreter: command id -> handler. Ids without a handler, and
// ids outside the table, are passed over without effect.
//
// The interpreter knows no command by itself: the table starts empty and the commands
// (action_commands/) fill it through InstallActionCommands, which whatever runs actions calls
// before the first one runs (the game control when it is created). No command registers
// itself through a static initialiser, so the order in which the static library's files are
// linked never matters.
class TActionCommands {
public:
    static constexpr int kMaxCommand = 156;

    // The process's one table, which the interpreter runs every part through.
    static TActionCommands& Get();

    // A second handler for the same id replaces the first.
    void Add(int command, TActionCommandHandler handler);
    // Null for an id without a handler.
    TActionCommandHandler Find(int32_t command) const;

private:
    std::array<TActionCommandHandler, kMaxCommand + 1> m_handlers{};
};
