// The precompiled headers need a target to be compiled in; this is its only source.
