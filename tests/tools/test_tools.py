#!/usr/bin/env python3
"""Runs the tests of the tools around the installer: every *_tests.py module in this folder."""

import sys
import unittest
from pathlib import Path

if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    suite = unittest.defaultTestLoader.discover(str(here), pattern="*_tests.py", top_level_dir=str(here))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
