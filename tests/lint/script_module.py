"""A Python script of the repository's scripts/ folder, which has no .py suffix, loaded as a
module, so that a test can call its functions."""

import importlib.machinery
import importlib.util
import pathlib

TOP = pathlib.Path(__file__).resolve().parents[2]


def load(name):
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"),
                                                  str(TOP / "scripts" / name))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module
