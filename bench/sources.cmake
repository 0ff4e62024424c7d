# Benchmarks: programs that print figures and ratios measured in one run; not tests.
