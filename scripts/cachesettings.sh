# The compiler cache's settings, read by every script that builds (from the checkout's top folder).
# Paths are kept relative to the checkout, so a clone or worktree elsewhere reuses the cache; the
# sloppiness lets a compile with a precompiled header be cached at all (without it every such call
# is "Could not use precompiled header" and nothing is kept).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
