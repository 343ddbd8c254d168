#pragma once
// How long a test waits for what must come (a window shown or made active,
// another process started, its words, its end) before taking it that it
// never comes. Under Wine on a loaded machine a child's start alone has
// taken most of a minute, and a first window, with its fonts read, some
// seconds: each wait ends as soon as what it waits for comes, so a long
// bound slows only a test that fails anyway. Nothing here measures speed.
inline constexpr int kPatienceMs = 300000;
