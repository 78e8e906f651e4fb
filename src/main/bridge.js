// The page side of the shell's own behaviour; the page globals are set just before it.
