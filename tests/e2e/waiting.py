"""Polling for a condition with a deadline: the end-to-end tests never sleep for a fixed time
where something can be watched instead."""

import time

POLL_INTERVAL_SECONDS = 0.05


class WaitTimeout(AssertionError):
    pass


def wait_until(condition, what, limit: float):
    """Calls `condition` until it answers something true and returns that; raises WaitTimeout
    naming `what` (a text, or a function making one at the end) when `limit` seconds pass first."""
    deadline = time.monotonic() + limit
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise WaitTimeout(f"gave up after {limit:g} s waiting for {what() if callable(what) else what}")
        time.sleep(POLL_INTERVAL_SECONDS)
