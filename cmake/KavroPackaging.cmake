# The Debian package: the program, its desktop entry and the icons in the hicolor theme.
