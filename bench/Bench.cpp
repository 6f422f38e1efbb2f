// lumora-bench: every benchmark of bench/ registers itself; benchmark_main runs them.
