# -*- coding: utf-8 -*-
# Copyright 2026 Vexlor
"""The options every module of the collection takes to reach a converter and its programs."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  address:
    description: The converter's IP address, four decimal parts without leading zeros.
    type: str
    required: true
  port:
    description: The converter's TCP port.
    type: int
    default: 2007
  programs:
    description: The folder of C(TCP_48260_Update) and C(SW48260); when left out, they are looked for on PATH.
    type: path
'''
