"""The sixty level layouts of "GamePlay" and the world they stand in. Each mode's module
describes its fifteen levels in one short entry each; build_levels() turns them into layout
prefabs plus the start markers the scene keeps in its own lists."""
