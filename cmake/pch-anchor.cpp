// The translation unit that a precompiled header set is compiled beside; it holds no code of its own.
