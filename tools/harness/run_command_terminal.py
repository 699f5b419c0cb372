#!/usr/bin/env python3
"""A terminal for the run command test: runs a command as a terminal window's shell runs it.

  run_command_terminal.py <output file> <pid file> <command...>

The command runs in a session of its own, in the foreground of a new pseudo-terminal, its
controlling terminal and its standard streams; what it writes there is appended to the output file
as it comes (the terminal leaves its line ends as they are). Its process id is written to the pid
file.
  SIGUSR1  the user types Ctrl+C: the terminal's interrupt character, which the terminal turns into
           SIGINT for its foreground process group;
  SIGUSR2  the user closes the terminal window: the terminal hangs up (its session leader gets
           SIGHUP, and a write to it fails from then on), and SIGHUP goes to the command's process
           group, as the shell of a closed terminal sends it to its jobs.
Exits with the command's exit status (128 + the signal for a command a signal ended)."""
import errno
import fcntl
import os
import select
import signal
import sys
import termios

CTRL_C = b"\x03"


def start(command, terminal):
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
        for stream in (0, 1, 2):
            os.dup2(terminal, stream)
        os.close(terminal)
        # As a shell starts a command: the signals this process ignores or catches at their
        # defaults (Python ignores SIGPIPE).
        for number in (signal.SIGPIPE, signal.SIGINT, signal.SIGUSR1, signal.SIGUSR2):
            signal.signal(number, signal.SIG_DFL)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    return pid


def main(output, pid_file, command):
    controller, terminal = os.openpty()
    modes = termios.tcgetattr(terminal)
    modes[1] &= ~termios.ONLCR
    termios.tcsetattr(terminal, termios.TCSANOW, modes)
    requests = []
    signal.signal(signal.SIGUSR1, lambda *_: requests.append("ctrl-c"))
    signal.signal(signal.SIGUSR2, lambda *_: requests.append("close"))
    pid = start(command, terminal)
    os.close(terminal)
    with open(pid_file, "w") as f:
        f.write(f"{pid}\n")
    with open(output, "ab", buffering=0) as out:
        while controller is not None:
            while requests:
                request = requests.pop(0)
                if request == "ctrl-c":
                    os.write(controller, CTRL_C)
                elif controller is not None:
                    os.close(controller)
                    controller = None
                    try:
                        os.killpg(pid, signal.SIGHUP)
                    except ProcessLookupError:
                        pass
            if controller is None:
                break
            try:
                ready, _, _ = select.select([controller], [], [], 0.2)
                if ready:
                    out.write(os.read(controller, 65536))
            except InterruptedError:
                continue
            except OSError as error:
                # EIO: every process of the terminal has closed it.
                if error.errno != errno.EIO:
                    raise
                os.close(controller)
                controller = None
    _, status = os.waitpid(pid, 0)
    return 128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
