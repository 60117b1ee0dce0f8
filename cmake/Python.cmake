# The one Python of the build and of the tests that run Python: Debian's /usr/bin/python3, not whichever
# python3 comes first on the PATH, since another one (a virtual environment, a self-built one) may come first
# without Debian's modules (fontTools, brotli, Playwright) that the font cutting and the browser tests import.
set(KWIRP_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that runs the build's and the tests' scripts")
