#include "workloads.h"

namespace bench {

namespace {

// The counting loop the suite started with: arithmetic and a string built each pass.
const Workload kLoop{
    "loop", "1,000,000 passes: sum of i % 7 * 2, and \"item\" . i",
    R"(FOR($REP=1,@REPS@){
  $SUM = 0
  $S = ""
  FOR($I=1,1000000){
    $SUM = $SUM + $I % 7 * 2
    $S = "item" . $I
  }
}
MESSAGE($SUM)
MESSAGE($S)
)",
    R"(local sum, s
for rep = 1, @REPS@ do
  sum = 0
  s = ""
  for i = 1, 1000000 do
    sum = sum + i % 7 * 2
    s = "item" .. i
  end
end
print(sum)
print(s)
)"};

// A recursive user function, then a loop of calls of a two-argument function.
const Workload kCalls{
    "calls", "FIB(24) (75,025 calls), then 100,000 calls of ADD($A, $B)",
    R"(FUNCTION FIB($N){
  IF($N < 2){ RETURN $N }
  RETURN FIB($N - 1) + FIB($N - 2)
}
FUNCTION ADD($A, $B){
  RETURN $A + $B
}
FOR($REP=1,@REPS@){
  $F = FIB(24)
  $S = 0
  FOR($I=1,100000){
    $S = ADD($S, $I)
  }
}
MESSAGE($F)
MESSAGE($S)
)",
    R"(local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local function add(a, b)
  return a + b
end
local f, s
for rep = 1, @REPS@ do
  f = fib(24)
  s = 0
  for i = 1, 100000 do
    s = add(s, i)
  end
end
print(f)
print(s)
)"};

// Text built-ins on a Cyrillic text: case change, search, copy, length, and every "е" taken
// out. Lua works on the Windows-1251 bytes, with its own case table for the Cyrillic letters.
const Workload kText{
    "text", "200,000 passes of #UPLOW_STR, #POS, #COPY, #LENGTH, #DELCHAR on a Cyrillic text",
    R"($T = "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ французских БУЛОК, да выпей же ЧАЮ"
FOR($REP=1,@REPS@){
  $L = 0
  FOR($I=1,200000){
    $U = #UPLOW_STR($T)
    $P = #POS("булок", $U)
    $C = #COPY($U, $P, 5)
    $L = $L + #LENGTH($C)
    $D = #DELCHAR($U, "е")
  }
}
MESSAGE($L)
MESSAGE($P)
MESSAGE($U)
MESSAGE($D)
)",
    R"(local lower, upper = {}, {}
local function pair(big, small)
  lower[string.char(big)] = string.char(small)
  upper[string.char(small)] = string.char(big)
end
for b = 65, 90 do pair(b, b + 32) end
for b = 192, 223 do pair(b, b + 32) end
pair(168, 184)
-- string.lower knows only A to Z; the Cyrillic capitals go through the table.
local function uplow(s)
  local l = s:lower():gsub("[\168\192-\223]", lower)
  local first = l:sub(1, 1)
  return (upper[first] or first) .. l:sub(2)
end
local t = "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ французских БУЛОК, да выпей же ЧАЮ"
local len, u, p, c, d
for rep = 1, @REPS@ do
  len = 0
  for i = 1, 200000 do
    u = uplow(t)
    p = string.find(u, "булок", 1, true) or 0
    c = u:sub(p, p + 4)
    len = len + #c
    d = u:gsub("е", "")
  end
end
print(len)
print(p)
print(u)
print(d)
)"};

// An array of 100,000 elements filled, summed, then read in a scattered order.
const Workload kArrays{
    "arrays", "fill and sum 100,000 elements, then 100,000 lookups by index",
    R"(FOR($REP=1,@REPS@){
  CLEAR($A)
  FOR($I=0,99999){
    $A[$I] = $I * 3
  }
  $SUM = 0
  FOR($I=0,99999){
    $SUM = $SUM + $A[$I]
  }
  $X = 0
  FOR($I=1,100000){
    $X = $X + $A[$I * 7 % 100000]
  }
}
MESSAGE(#COUNT($A))
MESSAGE($SUM)
MESSAGE($X)
)",
    R"(local a, sum, x, count
for rep = 1, @REPS@ do
  a = {}
  for i = 0, 99999 do
    a[i] = i * 3
  end
  sum = 0
  for i = 0, 99999 do
    sum = sum + a[i]
  end
  x = 0
  for i = 1, 100000 do
    x = x + a[i * 7 % 100000]
  end
end
count = 0
for _ in pairs(a) do count = count + 1 end
print(count)
print(sum)
print(x)
)"};

// IF/ELSEIF/ELSE on one value and SWITCH/CASE on another, every pass.
const Workload kBranching{
    "branching", "1,000,000 passes of IF/ELSEIF/ELSE and SWITCH/CASE",
    R"(FOR($REP=1,@REPS@){
  $A = 0
  $B = 0
  $C = 0
  $D = 0
  $E = 0
  FOR($I=1,1000000){
    $M = $I % 3
    IF($M == 0){
      $A = $A + 1
    } ELSEIF($M == 1) {
      $B = $B + 2
    } ELSE {
      $A = $A - 1
    }
    SWITCH($I % 4){
      CASE 0:
        $C = $C + 1
        BREAK
      CASE 1:
        $D = $D + 1
        BREAK
      CASE 2:
        $E = $E + 1
        BREAK
    }
  }
}
MESSAGE($A . " " . $B . " " . $C . " " . $D . " " . $E)
)",
    R"(local a, b, c, d, e
for rep = 1, @REPS@ do
  a, b, c, d, e = 0, 0, 0, 0, 0
  for i = 1, 1000000 do
    local m = i % 3
    if m == 0 then
      a = a + 1
    elseif m == 1 then
      b = b + 2
    else
      a = a - 1
    end
    local k = i % 4
    if k == 0 then
      c = c + 1
    elseif k == 1 then
      d = d + 1
    elseif k == 2 then
      e = e + 1
    end
  end
end
print(a .. " " .. b .. " " .. c .. " " .. d .. " " .. e)
)"};

// One short event script run again and again as clicks run it: a call frame and a scope of its
// own each time; the counter is STATIC (kept in the root scope), as Lua's globals are kept.
const Workload kEvents{
    "events", "10,000 runs of a compiled click script, a scope each time",
    R"(STATIC $CLICKS
$CLICKS = $CLICKS + 1
IF($CLICKS % 1000 == 0){
  $LAST = "click " . $CLICKS
}
IF($CLICKS == 10000){
  MESSAGE($LAST)
}
)",
    R"(local click = load([[
CLICKS = CLICKS or 0
CLICKS = CLICKS + 1
if CLICKS % 1000 == 0 then
  LAST = "click " .. CLICKS
end
if CLICKS == 10000 then
  print(LAST)
end
]])
for run = 1, @RUNS@ do
  click()
end
)",
    10000};

} // namespace

const std::vector<Workload> &workloads()
{
    static const std::vector<Workload> all{kLoop, kCalls, kText, kArrays, kBranching, kEvents};
    return all;
}

} // namespace bench
