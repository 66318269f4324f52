#pragma once
// The block executor: walks a range of the engine's compiled lines and carries out each line.
// Loops and switch bodies run as nested blocks; IF and ELSE parts run in place.
#include "text/exceptions.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vrl::script {

class ScriptEngine;
class CompiledProgram;

VRL_DECLARE_EXCEPTION(EFilerError, EStreamError)
VRL_DECLARE_EXCEPTION(EStackOverflow, Exception)

// Status a block gives its caller.
enum BlockStatus : int {
    StatusNormal = 0,
    StatusContinue = 1,   // CONTINUE in a loop body
    StatusBreak = 2,      // BREAK in a loop body
    StatusStop = 3,       // EXIT or Abort: every enclosing block ends
    StatusReturn = 4,     // RETURN: enclosing loop and switch bodies end, the value is in result
};

// Runs the lines from startLine while the index stays below endLine; startLine -1 runs the
// whole list. inLoop: the block is a loop body. resetDepth: a script run starts (the scope depth
// goes back to 0 unless a run is already under way further up). result: the value of a RETURN.
void ExecuteBlock(int &status, int startLine, int endLine, bool inLoop, bool resetDepth, QString &result);

// One "@S" or "@A" line.
void ExecuteAssignmentLine(const QString &line);

// Runs a whole line list as the body of a function, include or script run: the lines are made
// the compiled lines for the time, EXIT, Abort and RETURN end the list only, and the value of a
// RETURN is given back.
QString RunLineList(const QStringList &lines);
// The same with the lines' forms at hand.
QString RunLineList(const std::shared_ptr<CompiledProgram> &program);

// Makes the engine run scripts with this executor and resolve calls that are no built-in
// (object methods, host functions, user functions).
void installExecutor(ScriptEngine &engine);

// Nested runs of user functions and includes before "Stack overflow" is raised.
inline constexpr int MaxCallDepth = 1000;

// Counts one nested run of a function or include; raises EStackOverflow past the bound.
class CallDepthGuard {
public:
    CallDepthGuard();
    ~CallDepthGuard();
    CallDepthGuard(const CallDepthGuard &) = delete;
    CallDepthGuard &operator=(const CallDepthGuard &) = delete;
    static int depth();
};

} // namespace vrl::script
