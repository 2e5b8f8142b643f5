# SPDX-License-Identifier: MIT
"""The remarks in a YAML report of appstreamcli, which says "Issues:" when it
has any."""
import re


def remarks(report):
    """The issues of the report as (tag, hint, the issue's text) tuples."""
    issues = []
    for block in re.split(r"^- (?=tag:)", report, flags=re.MULTILINE)[1:]:
        tag = re.search(r"^tag: (\S+)", block)
        hint = re.search(r"^\s+hint: (.*)$", block, re.MULTILINE)
        issues.append((tag[1] if tag else "", hint[1].strip() if hint else "", "- " + block.strip()))
    return issues


def unexpected(report):
    """The report's remarks, as text; empty when it is clean."""
    return "\n".join(text for _, _, text in remarks(report))
