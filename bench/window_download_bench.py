#!/usr/bin/env python3
"""The installer's download in its window against the same download without one.

A sparse 1 GiB body is served as the package by nginx over loopback HTTPS (a certificate made on
the spot). After a first download that warms the caches and is not counted, the installer
downloads it twice: with --headless, and in its window (under Xvfb when
there is no display), where Return presses Install and the progress screen shows the bar and
changes slides every 3 s. For each run the script times the download from the "start_download"
event line to the download's outcome line, and for the window run it reads the main thread's CPU
time (/proc) over the same span. Prints both throughputs, `ratio=<window / headless>` (target at
least 0.9) and `main_thread_cpu_percent` (target at most 25).

  bench/window_download_bench.py [BUILD_DIR] [SIZE]      (defaults: build, 1G)
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, 'build'))
SIZE = sys.argv[2] if len(sys.argv) > 2 else '1G'
INSTALLER = os.path.join(BUILD, 'VelmoInstaller.app', 'Contents', 'MacOS', 'VelmoInstaller')
START_LINE = 'GA4 Download_Install_Desktop,el:start_download'
OUTCOME_LINES = ('下载成功', '下载失败')


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def start_nginx(work):
    subprocess.run([sys.executable, os.path.join(SOURCE, 'tools/package-server/package_server.py'),
                    '--make-cert', os.path.join(work, 'cert')], check=True, stdout=subprocess.DEVNULL)
    os.makedirs(os.path.join(work, 'www/package'))
    os.makedirs(os.path.join(work, 'temp'))
    with open(os.path.join(work, 'www/package/velmopixo.zip'), 'wb') as body:
        body.truncate({'K': 1 << 10, 'M': 1 << 20, 'G': 1 << 30}[SIZE[-1]] * int(SIZE[:-1]))
    port = free_port()
    user = 'user root;' if os.getuid() == 0 else ''
    with open(os.path.join(work, 'nginx.conf'), 'w') as conf:
        conf.write(f"""{user}
worker_processes 1; daemon off; pid {work}/nginx.pid; error_log {work}/nginx.error.log warn;
events {{ worker_connections 64; }}
http {{
  access_log off; client_body_temp_path {work}/temp/body; proxy_temp_path {work}/temp/proxy;
  fastcgi_temp_path {work}/temp/fastcgi; uwsgi_temp_path {work}/temp/uwsgi; scgi_temp_path {work}/temp/scgi;
  default_type application/octet-stream;
  server {{ listen 127.0.0.1:{port} ssl; ssl_certificate {work}/cert/server.pem;
           ssl_certificate_key {work}/cert/server.key; root {work}/www; }}
}}
""")
    nginx = shutil.which('nginx') or '/usr/sbin/nginx'
    server = subprocess.Popen([nginx, '-p', work, '-c', os.path.join(work, 'nginx.conf'), '-e',
                               os.path.join(work, 'nginx.error.log')])
    for _ in range(100):
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.1)
    return server, port


def main_thread_cpu(pid):
    with open(f'/proc/{pid}/task/{pid}/stat') as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def run(work, port, window):
    """Answers (seconds of the download, main-thread CPU seconds over it)."""
    sandbox = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=sandbox, XDG_DATA_HOME=sandbox + '/data', XDG_CONFIG_HOME=sandbox + '/config',
               XDG_CACHE_HOME=sandbox + '/cache', ZR_REPORT_FIRST_FRAME='1')
    env.pop('ZR_BACKEND', None)
    arguments = [INSTALLER, '--package-server', f'https://127.0.0.1:{port}', '--applications-dir',
                 sandbox + '/Applications', '--ca-file', os.path.join(work, 'cert/ca.pem')]
    if not window:
        arguments.append('--headless')
    process = subprocess.Popen(arguments, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    started = cpu_at_start = None
    try:
        for line in process.stdout:
            line = line.rstrip('\n')
            if window and line == 'ZR first frame':
                found = subprocess.run(['xdotool', 'search', '--sync', '--pid', str(process.pid)],
                                       capture_output=True, text=True, env=env).stdout.split()
                subprocess.run(['xdotool', 'windowfocus', '--sync', found[0]], env=env)
                subprocess.run(['xdotool', 'key', 'Return'], env=env)
            elif line == START_LINE:
                started, cpu_at_start = time.monotonic(), main_thread_cpu(process.pid)
            elif line in OUTCOME_LINES and started is not None:
                seconds = time.monotonic() - started
                cpu = main_thread_cpu(process.pid) - cpu_at_start
                if line != OUTCOME_LINES[0]:
                    sys.exit('window_download_bench: the download failed')
                return seconds, cpu
        sys.exit('window_download_bench: the installer ended before its download did')
    finally:
        process.kill()
        process.wait()
        # The next run must not pay for writing this one's gigabyte back to the disk.
        shutil.rmtree(sandbox, ignore_errors=True)
        os.sync()


def main():
    if not os.environ.get('DISPLAY'):
        os.execvp('xvfb-run', ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24 -nolisten tcp',
                               sys.executable] + sys.argv)
    for tool in ('xdotool',):
        if not shutil.which(tool):
            sys.exit(f'window_download_bench: {tool} is not installed (scripts/deps)')
    work = tempfile.mkdtemp(prefix='zr-window-download-')
    server = None
    try:
        server, port = start_nginx(work)
        # The first transfer of a run warms the server's and the kernel's caches: it is not counted.
        run(work, port, window=False)
        headless_seconds, _ = run(work, port, window=False)
        window_seconds, window_cpu = run(work, port, window=True)
        size_mib = os.path.getsize(os.path.join(work, 'www/package/velmopixo.zip')) / (1 << 20)
        print(f'headless: {size_mib / headless_seconds:.1f} MiB/s ({headless_seconds:.2f} s)')
        print(f'window:   {size_mib / window_seconds:.1f} MiB/s ({window_seconds:.2f} s), '
              f'main thread {window_cpu:.2f} s of CPU')
        print(f'main_thread_cpu_percent={100 * window_cpu / window_seconds:.1f}')
        print(f'ratio={headless_seconds / window_seconds:.3f}')
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
